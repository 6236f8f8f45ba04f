// The object log's file: a line goes only into a regular file, a target that cannot take it (a folder, a
// missing folder, a FIFO with or without a reader, a device) is said once in one line naming the file and
// why, and nothing waits on a FIFO.
#include "user/object_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ObjectLogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("modlab-object-log-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        complaints_ = std::tmpfile();
        ASSERT_NE(complaints_, nullptr);
    }
    void TearDown() override {
        std::fclose(complaints_);
        fs::remove_all(folder_);
    }

    // Everything said on the complaints file so far.
    std::string complaints() const {
        std::string text;
        std::rewind(complaints_);
        for (int c = std::fgetc(complaints_); c != EOF; c = std::fgetc(complaints_)) {
            text += static_cast<char>(c);
        }
        return text;
    }

    fs::path folder_;
    std::FILE* complaints_ = nullptr;
};

std::string contents(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(ObjectLogFileTest, AppendsLinesToARegularFileInSilence) {
    const fs::path log = folder_ / "objects.log";
    modlab::user::ObjectLogFile file(log.string(), complaints_);
    file.append("0 12 1 2\n");
    file.append("10 12 1 2\n");
    EXPECT_EQ(contents(log), "0 12 1 2\n10 12 1 2\n");
    EXPECT_EQ(complaints(), "");
}

TEST_F(ObjectLogFileTest, SaysOnceWhyATargetCannotTakeTheLog) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path readFifo = folder_ / "read-fifo";
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
    const int reader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder_.string(), "Is a directory"},
        {(folder_ / "missing" / "objects.log").string(), "No such file or directory"},
        {fifo.string(), "not a regular file"},
        {readFifo.string(), "not a regular file"},
        {"/dev/full", "not a regular file"},
    };
    for (const Case& target : cases) {
        SCOPED_TRACE(target.path);
        std::FILE* said = std::tmpfile();
        ASSERT_NE(said, nullptr);
        modlab::user::ObjectLogFile file(target.path, said);
        file.append("0 12 1 2\n");
        file.append("10 12 1 2\n");
        std::rewind(said);
        char line[512] = {};
        ASSERT_NE(std::fgets(line, sizeof line, said), nullptr);
        EXPECT_NE(std::string(line).find("cannot write the object log MODLAB_OBJECT_LOG=\"" + target.path +
                                         "\": " + target.reason + "\n"),
                  std::string::npos)
            << line;
        EXPECT_EQ(std::fgetc(said), EOF) << "said more than once";
        std::fclose(said);
    }
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0) << "a line went into the FIFO";
    close(reader);
}

TEST_F(ObjectLogFileTest, QuotesAPathWithControlBytesEscaped) {
    const std::string path = (folder_ / "missing\x1b]0;TITLE\a" / "objects.log").string();
    modlab::user::ObjectLogFile file(path, complaints_);
    file.append("0 12 1 2\n");
    const std::string said = complaints();
    EXPECT_NE(said.find("missing\\x1b]0;TITLE\\x07/objects.log\": No such file or directory\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos);
}

}  // namespace
