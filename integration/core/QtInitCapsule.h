// QtInitCapsule: the guard every part of the integration library holds
// around its use of Qt. The first init in a process without a Qt application
// makes the hosted application (CZazoApplication) and owns it; an init in a
// host that is a Qt program borrows the host's application, which the
// library never deletes. Every init counts one use of the capsule; the
// uninit that ends the owner's last use closes the library's windows and
// deletes the application. The program icons are loaded on the first use
// in the process and freed with its last one (across all capsules), so a
// nested capsule's uninit leaves them to the dialogs the outer use shows.
#pragma once

class QCoreApplication;

class QtInitCapsule {
public:
    QtInitCapsule() = default;
    // Deletes the application when this capsule owns it.
    ~QtInitCapsule();
    QtInitCapsule(const QtInitCapsule&) = delete;
    QtInitCapsule& operator=(const QtInitCapsule&) = delete;

    // Makes sure an application exists and counts one more use; owns makes
    // this capsule the owner of an application the library made (its count
    // then restarts at 1). The second flag is not used.
    void init(bool owns = false, bool unused = false);
    // Gives one use back. The flag is not used.
    void uninit(bool unused = false);
    // Whether an application exists.
    bool isinit() const;

    int UseCount() const { return m_useCount; }
    bool IsOwner() const { return m_owns; }
    bool LastInitFlag() const { return m_lastInit; }

    // The application the capsules share (hosted or the host's); null when none.
    static QCoreApplication* SharedApplication();
    // Whether the shared application is one the library made.
    static bool LibraryMadeApplication();
    // The uses of all capsules that hold the program icons loaded.
    static int IconUses();

private:
    int m_useCount = 0;
    bool m_owns = false;
    bool m_lastInit = false;
};
