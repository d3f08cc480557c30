package com.corvane.tavrinmox.api;

import java.util.Date;

public class TMOXLabel {
    public boolean bIsHidden;
    public boolean bIsGlobal;
    public String name;
    public String branchName;
    public String description;
    public String owner;
    public Date datetimeCreated;
}
