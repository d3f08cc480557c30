package com.corvane.tavrinmox.api;

import java.util.Date;

public class TMOXCheckoutInfo {
    public int version;
    public boolean bExclusive;
    public String username;
    public String location;
    public String computer;
    public String comments;
    public Date checkoutTime;
}
