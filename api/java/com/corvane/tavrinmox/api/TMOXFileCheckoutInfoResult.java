package com.corvane.tavrinmox.api;

public class TMOXFileCheckoutInfoResult extends TMOXResult {
    public TMOXCheckoutInfo[] checkoutInfo;
    public int numOfCheckouts;
}
