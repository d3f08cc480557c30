package com.corvane.tavrinmox.api;

/** The caller's session: the mainline and branch the calls work on, and the session cookie. */
public class TMOXContext {
    public String Mainline;
    public String Branch;
    public int cookie = -1;

    public TMOXContext() {}

    public TMOXContext(String mainline, String branch) {
        Mainline = mainline;
        Branch = branch;
    }
}
