package com.corvane.tavrinmox.api;

public class TMOXRepoPropertiesResult extends TMOXResult {
    public TMOXRepo props;
}
