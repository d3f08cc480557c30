package com.corvane.tavrinmox.api;

public class TMOXFileShareInfoResult extends TMOXResult {
    public TMOXShareInfo shareInfo;
}
