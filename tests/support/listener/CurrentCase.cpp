// Keeps the name of the test case that runs in the file TEST_CASE_FILE names
// (when it is set), so that the wrapper that ran the program can say which
// case hung when it ends the program for its time limit: the brief output
// the tests run with shows no case as it starts. Linked into every test
// program; it registers itself before main, and says there that the program
// has started: an empty file after the program ended tells the wrapper that
// its code never ran.
//
// The program's output, a file under the wrapper, is also made unbuffered
// here: fully buffered (as a file is), what the program had printed would be
// lost when it is ended from outside (TerminateProcess, Wine's server), and
// it would look as if it had never started.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CurrentCaseFile : public testing::EmptyTestEventListener {
public:
    explicit CurrentCaseFile(std::string Path) : FPath(std::move(Path))
    {
        Write("none (the program has started; no case has begun)");
    }

    void OnTestStart(const testing::TestInfo& Info) override
    {
        Write(std::string(Info.test_suite_name()) + "." + Info.name());
    }
    void OnTestEnd(const testing::TestInfo& Info) override
    {
        Write("none (the last to end was " + std::string(Info.test_suite_name()) + "." + Info.name() + ")");
    }

private:
    void Write(const std::string& Text) const
    {
        if (FILE* f = std::fopen(FPath.c_str(), "wb")) {
            std::fputs(Text.c_str(), f);
            std::fclose(f);
        }
    }

    std::string FPath;
};

const bool CurrentCaseFileRegistered = [] {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const char* path = std::getenv("TEST_CASE_FILE");
    if (path != nullptr && *path != '\0')
        testing::UnitTest::GetInstance()->listeners().Append(new CurrentCaseFile(path));
    return true;
}();

} // namespace
