package com.corvane.tavrinmox.api;

public class TMOXGetLabelsResult extends TMOXResult {
    public TMOXLabel[] labels;
    public int numOfLabels;
}
