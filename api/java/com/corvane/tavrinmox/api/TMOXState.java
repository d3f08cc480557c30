package com.corvane.tavrinmox.api;

/** A workflow state. */
public class TMOXState {
    public int stateID;
    public String name;
    public String description;
}
