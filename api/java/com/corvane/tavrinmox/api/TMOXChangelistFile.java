package com.corvane.tavrinmox.api;

/** One action of a changelist. */
public class TMOXChangelistFile {
    /** Add and check-in actions; else 0. */
    public int version;
    public String repository;
    public String name;
    /** The action's name: "Add", "Check In", ... */
    public String action;
    public String comment;
}
