package com.corvane.tavrinmox;

/** Consecutive lines of one revision: startLine up to but not including endLine, from 0. */
public class TMOXAnnotateBlock {
    public int revision, startLine, endLine;

    public TMOXAnnotateBlock() {}
}
