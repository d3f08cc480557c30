package com.corvane.tavrinmox.api;

public class TMOXGetStatesResult extends TMOXResult {
    public TMOXState[] states;
    public int numOfStates;
}
