package com.corvane.tavrinmox.cmis.drive;

/** The check-in options a host's own dialog answers (made by the library without a constructor). */
public class CMOXCheckInOptionsResult {
    private String m_strZQDBConfigName = "", m_strDefects = "", m_strTestcases = "", m_strRequirements = "",
            m_strComment = "";
    private boolean m_fAccepted;
    private int m_iChangelistId;

    public void SetZQDBConfigName(String value) { m_strZQDBConfigName = value; }
    public void SetDefects(String value) { m_strDefects = value; }
    public void SetTestcases(String value) { m_strTestcases = value; }
    public void SetRequirements(String value) { m_strRequirements = value; }
    public void SetComment(String value) { m_strComment = value; }
    public void SetAccepted(boolean value) { m_fAccepted = value; }
    public void SetChangelistId(int value) { m_iChangelistId = value; }

    public String GetZQDBConfigName() { return m_strZQDBConfigName; }
    public String GetDefects() { return m_strDefects; }
    public String GetTestcases() { return m_strTestcases; }
    public String GetRequirements() { return m_strRequirements; }
    public String GetComment() { return m_strComment; }
    public boolean GetAccepted() { return m_fAccepted; }
    public int GetChangelistId() { return m_iChangelistId; }
}
