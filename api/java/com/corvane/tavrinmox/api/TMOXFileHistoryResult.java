package com.corvane.tavrinmox.api;

public class TMOXFileHistoryResult extends TMOXResult {
    public TMOXFileHistoryItem[] historyItems;
    public int numOfHistoryItems;
}
