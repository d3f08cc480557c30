package com.corvane.tavrinmox.api;

/** The options of TMOXAPI.checkout. */
public class TMOXCheckoutOptions {
    public boolean bExclusive;
    /** 0: the latest. */
    public int version;
    public TMOXAPI.eTimestampType timestampType = TMOXAPI.eTimestampType.CURRENT;
}
