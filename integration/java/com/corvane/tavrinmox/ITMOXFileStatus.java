package com.corvane.tavrinmox;

/** The status of one file; the constants are bits combined in the status value. */
public interface ITMOXFileStatus {
    int SccStatus_Unknown = 0x1000;
    int SccStatus_NotControlled = 0x0001;
    int SccStatus_Controlled = 0x0002;
    int SccStatus_Modified = 0x0004;
    int SccStatus_Old = 0x0008;
    int SccStatus_CheckedOut = 0x0010;
    int SccStatus_CheckedOutMulti = 0x0020;
    int SccStatus_CheckedOutByUser = 0x0040;
    int SccStatus_CheckedOutExclusive = 0x0080;
    int SccStatus_Shared = 0x0100;
    int SccStatus_DeletedFromMOX = 0x0200;
    int SccStatus_Missing = 0x0400;
    int SccStatus_EclipseUnknown = 0x0800;

    void setFilename(String filename);

    void setStatus(int status);

    String getFilename();

    int getStatus();
}
