package com.corvane.tavrinmox.api;

public class TMOXCreateChangelistResult extends TMOXResult {
    public int changeListID;
}
