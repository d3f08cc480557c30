package com.corvane.tavrinmox.api;

public class TMOXGetCustomFieldsResult extends TMOXResult {
    public TMOXCustomField[] customFields;
    public int numOfCustomFields;
}
