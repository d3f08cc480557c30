package com.corvane.tavrinmox.api;

/** The status of a call: 0 for success, else the code whose text TMOXAPI.getLastError gives. */
public class TMOXResult {
    public int result;
}
