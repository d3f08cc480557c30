// tmox-check-waits ROOT: names every fixed wait before a look and every port
// freed then used in the tests (tests/ and fuzz/) that the list
// tests/architecture/fixed-waits.txt does not allow, and every entry of the
// list that allows nothing; exits 1 when there is one.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "architecture/WaitCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tmox-check-waits SOURCE-ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string listPath = root + "/tests/architecture/fixed-waits.txt";
    std::ifstream in(listPath);
    if (!in) {
        std::fprintf(stderr, "tmox-check-waits: cannot read %s\n", listPath.c_str());
        return 2;
    }
    std::ostringstream list;
    list << in.rdbuf();
    std::vector<std::string> errors;
    const auto allowed = tmoxwaits::ReadAllowList(list.str(), errors);
    size_t checked = 0;
    const auto found = tmoxwaits::FindInTree(root, &checked);
    if (checked == 0) {
        std::fprintf(stderr, "tmox-check-waits: no test sources found below %s\n", root.c_str());
        return 2;
    }
    auto messages = tmoxwaits::CompareWithAllowed(found, allowed);
    messages.insert(messages.begin(), errors.begin(), errors.end());
    for (const std::string& message : messages) std::printf("%s\n", message.c_str());
    if (!messages.empty())
        std::printf("A test waits for the state it expects, with a deadline (QTRY_*, QTest::qWaitFor, "
                    "QSignalSpy::wait, a loop that polls until a deadline), and holds the ports it needs "
                    "(tmoxtest::RefusedPort); a wait that is itself the check goes on %s with its reason.\n",
                    "tests/architecture/fixed-waits.txt");
    std::printf("%zu test sources checked, %zu waits on the list, %zu findings\n", checked, allowed.size(),
                messages.size());
    return messages.empty() ? 0 : 1;
}
