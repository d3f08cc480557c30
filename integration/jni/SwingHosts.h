// Which Java hosts have their calls moved to the main thread: the Swing
// applications (NetBeans, the IntelliJ family, Oracle JDeveloper), whose
// user interface and ours share that thread.
#pragma once

class CZQString;

namespace tmoxjni {

// True when the host name (the one the Java host gave at initialisation)
// contains "Netbeans" or "Oracle JDeveloper", letter case ignored, or names
// a member of the IntelliJ family (CConnectionContext::IsCallerIDEA_static).
bool IsSwingHostName(const CZQString& callerName);

}  // namespace tmoxjni
