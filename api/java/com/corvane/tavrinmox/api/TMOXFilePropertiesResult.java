package com.corvane.tavrinmox.api;

public class TMOXFilePropertiesResult extends TMOXResult {
    public TMOXFile Props;
}
