package com.corvane.tavrinmox;

/** The answer of jniZazoGetAddOptions. */
public class TMOXAddOptionsResult extends TMOXCommandResult {
    public boolean getAfterAdd, makeWritable, checkOutAfterAdd, exclusiveCheckOut, overwrite;

    public TMOXAddOptionsResult() {}

    public void setAddOptions(boolean getAfterAdd, boolean makeWritable, boolean checkOutAfterAdd,
                              boolean exclusiveCheckOut, boolean overwrite) {
        this.getAfterAdd = getAfterAdd;
        this.makeWritable = makeWritable;
        this.checkOutAfterAdd = checkOutAfterAdd;
        this.exclusiveCheckOut = exclusiveCheckOut;
        this.overwrite = overwrite;
    }
}
