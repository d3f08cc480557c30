package com.corvane.tavrinmox.api;

/** The options of TMOXAPI.addFile. */
public class TMOXAddOptions {
    public String label;
    public String state;
    public TMOXAPI.eFileType fileType = TMOXAPI.eFileType.AUTODETECT;
}
