package com.corvane.tavrinmox;

/**
 * What every native of TMOXNativeInterface answers: whether the command
 * succeeded, its status (0 success, 52 already checked out, 71 the library
 * not initialised, 255 an exception in the native) and the lines the
 * command wrote, or its one message.
 */
public class TMOXCommandResult {
    public boolean m_fSuccess;
    public int m_iCmdStatus;
    public String[] m_astrResults;

    public TMOXCommandResult() {}
}
