package com.corvane.tavrinmox.api;

/** The arguments of TMOXAPI.connectExt. */
public class TMOXConnectOptions {
    public String host;
    public int port;
    /** Path of the file holding the server's public key, or null. */
    public String RSAKey;
    public String username;
    public String password;
    public boolean bUseSSO;
    public boolean bUseFileCompression;
}
