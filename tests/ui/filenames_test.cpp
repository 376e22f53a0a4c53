/*
 * Checks the ways a file name reaches the program as text: percent-escapes, file URIs, a dropped
 * uri-list and the command line. The tables pair an input with the exact bytes expected, or with
 * std::nullopt where the input must be refused, and a failure prints the bytes through
 * printable(). The two argument groups follow the path of a real start: readCommandLine() sorts
 * the arguments, setProgramArguments() stores them and firstProgramArgument() picks the file. That
 * stored list outlives a test, so both groups empty it at their end.
 */
#include "ui/main/filenames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon {
namespace {

// Shared by the decoding and the URI table. An expected std::nullopt means refusal, which is a
// different result from an empty string.
struct NameRow {
  const char* name;
  std::string input;
  std::optional<std::string> expected;
};

// Keeps bytes that are no printable ASCII readable in a failure message: byte 0xE9 comes out as
// the four characters \xE9. A refusal prints without quotes, so it can't be mistaken for an empty
// string, which prints as two quotes.
std::string printable(const std::optional<std::string>& bytes) {
  if (!bytes) {
    return "(nothing)";
  }
  std::string out = "\"";
  for (const char c : *bytes) {
    // Where char is signed, 0xE9 would be negative, and the shift below would then index before
    // the start of kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string rowName(const ::testing::TestParamInfo<NameRow>& row) {
  return row.param.name;
}

class PercentDecode : public ::testing::TestWithParam<NameRow> {};

TEST_P(PercentDecode, GivesTheBytesOrRefusesTheText) {
  const NameRow& row = GetParam();
  // The streamed part is evaluated only when the comparison fails, so the second call to
  // percentDecode() costs a passing row nothing.
  EXPECT_EQ(percentDecode(row.input), row.expected)
      << "input \"" << row.input << "\" gave " << printable(percentDecode(row.input))
      << ", expected " << printable(row.expected);
}

// Decoding is a single pass: in "%2541" the "%25" becomes "%" and the "41" after it stays text,
// giving "%41" and not "A". The result is bytes, so 0xE9 or 0xFF need not form UTF-8. A "%"
// without two hex digits refuses the whole text.
INSTANTIATE_TEST_SUITE_P(
    Rows, PercentDecode,
    ::testing::Values(NameRow{"PlainTextStays", "/tmp/a b", "/tmp/a b"},
                      NameRow{"EscapedBlank", "/tmp/a%20b", "/tmp/a b"},
                      NameRow{"EscapedSlashIsASlashByte", "/tmp/a%2Fb", "/tmp/a/b"},
                      NameRow{"EscapedPercentIsDecodedOnce", "/tmp/100%2541", "/tmp/100%41"},
                      NameRow{"LowerCaseHexDigits", "/tmp/%c3%a9", "/tmp/\xC3\xA9"},
                      NameRow{"ByteThatIsNoUtf8", "/tmp/caf%E9", "/tmp/caf\xE9"},
                      NameRow{"ByteFF", "/tmp/%FF%FE", "/tmp/\xFF\xFE"},
                      NameRow{"RawBytesAbove127Stay", "/tmp/\xFF", "/tmp/\xFF"},
                      NameRow{"EscapeAtTheVeryEnd", "/tmp/a%41", "/tmp/aA"},
                      NameRow{"LonePercentAtTheEnd", "/tmp/a%", std::nullopt},
                      NameRow{"OneHexDigitAtTheEnd", "/tmp/a%4", std::nullopt},
                      NameRow{"NoHexDigits", "/tmp/a%zz", std::nullopt},
                      NameRow{"SecondDigitNotHex", "/tmp/a%4g", std::nullopt},
                      NameRow{"EmptyText", "", ""}),
    rowName);

class LocalPathOfUri : public ::testing::TestWithParam<NameRow> {};

TEST_P(LocalPathOfUri, TakesOnlyLocalFiles) {
  const NameRow& row = GetParam();
  EXPECT_EQ(localPathOfUri(row.input), row.expected)
      << "uri \"" << row.input << "\" gave " << printable(localPathOfUri(row.input))
      << ", expected " << printable(row.expected);
}

// An empty or absent host and "localhost" in capitals or not count as local; another host is
// refused. A raw "?" or "#" refuses the URI, while "%3F%23" decodes to "?#" in the path. "%00" is
// refused though it is a well-formed escape, since a C string would end there.
INSTANTIATE_TEST_SUITE_P(
    Rows, LocalPathOfUri,
    ::testing::Values(NameRow{"EmptyHost", "file:///tmp/a.txt", "/tmp/a.txt"},
                      NameRow{"Localhost", "file://localhost/tmp/a.txt", "/tmp/a.txt"},
                      NameRow{"LocalhostInCapitals", "file://LOCALHOST/tmp/a.txt", "/tmp/a.txt"},
                      NameRow{"SchemeInCapitals", "FILE:///tmp/a.txt", "/tmp/a.txt"},
                      NameRow{"NoAuthority", "file:/tmp/a.txt", "/tmp/a.txt"},
                      NameRow{"EscapesDecoded", "file:///tmp/caf%E9%20x", "/tmp/caf\xE9 x"},
                      NameRow{"EscapedQuestionMarkAndHash", "file:///tmp/a%3F%23", "/tmp/a?#"},
                      NameRow{"RemoteHost", "file://server/share/a.txt", std::nullopt},
                      NameRow{"LocalhostAsPartOfAName", "file://localhost.example.org/a",
                              std::nullopt},
                      NameRow{"HostWithoutPath", "file://localhost", std::nullopt},
                      NameRow{"RelativePath", "file:a.txt", std::nullopt},
                      NameRow{"WebAddress", "http://example.org/a.txt", std::nullopt},
                      NameRow{"SchemeThatStartsLikeFile", "files:///tmp/a", std::nullopt},
                      NameRow{"BarePath", "/tmp/a.txt", std::nullopt},
                      NameRow{"Query", "file:///tmp/a?x=1", std::nullopt},
                      NameRow{"Fragment", "file:///tmp/a#b", std::nullopt},
                      NameRow{"InvalidEscape", "file:///tmp/a%zz", std::nullopt},
                      NameRow{"EscapedNulWouldCutTheName", "file:///tmp/a%00b", std::nullopt},
                      NameRow{"SchemeAlone", "file:", std::nullopt}),
    rowName);

struct ListRow {
  const char* name;
  std::string uriList;
  // What the label is to show and what is to be opened differ when the item is refused: the text
  // is then kept as it arrived, "%20" included, and path is empty of any value.
  FileName expected;
};

class FirstDroppedFile : public ::testing::TestWithParam<ListRow> {};

TEST_P(FirstDroppedFile, TakesTheFirstItemOnly) {
  const ListRow& row = GetParam();
  const FileName got = firstDroppedFile(row.uriList);
  EXPECT_EQ(got.shown, row.expected.shown);
  EXPECT_EQ(got.path, row.expected.path)
      << "gave " << printable(got.path) << ", expected " << printable(row.expected.path);
}

// Comment lines and empty lines are skipped in the search for the first item, but a refused item
// ends it: the remote file's row gives no path although a good local file follows.
INSTANTIATE_TEST_SUITE_P(
    Rows, FirstDroppedFile,
    ::testing::Values(
        ListRow{"OneItem", "file:///tmp/a\r\n", {"/tmp/a", "/tmp/a"}},
        ListRow{"WithoutTheLastLineEnd", "file:///tmp/a", {"/tmp/a", "/tmp/a"}},
        ListRow{"TwoItems", "file:///tmp/a\r\nfile:///tmp/b\r\n", {"/tmp/a", "/tmp/a"}},
        ListRow{"LineFeedsAlone", "file:///tmp/a\nfile:///tmp/b\n", {"/tmp/a", "/tmp/a"}},
        ListRow{"CommentsFirst", "# from a test\r\nfile:///tmp/b\r\n", {"/tmp/b", "/tmp/b"}},
        ListRow{"EmptyLinesFirst", "\r\n\r\nfile:///tmp/b\r\n", {"/tmp/b", "/tmp/b"}},
        ListRow{"NotUtf8IsShownAsItsBytes", "file:///tmp/%FF\r\n", {"/tmp/\xFF", "/tmp/\xFF"}},
        ListRow{"ARemoteFileIsShownAsItArrived",
                "file://server/a\r\nfile:///tmp/b\r\n",
                {"file://server/a", std::nullopt}},
        ListRow{"AWebAddressIsShownAsItArrived",
                "https://example.org/x%20y\r\n",
                {"https://example.org/x%20y", std::nullopt}},
        ListRow{"EmptyList", "", {"", std::nullopt}},
        ListRow{"OnlyComments", "# nothing\r\n", {"", std::nullopt}}),
    [](const ::testing::TestParamInfo<ListRow>& row) { return std::string(row.param.name); });

TEST(IsWholePath, TakesPathsUpToPathMaxAndRefusesLongerOnesAndNul) {
  EXPECT_TRUE(isWholePath("/tmp/a"));
  // The limit itself still passes, and one byte more fails.
  EXPECT_TRUE(isWholePath(std::string(kMaxPathBytes, 'a')));
  EXPECT_FALSE(isWholePath(std::string(kMaxPathBytes + 1, 'a')));
  EXPECT_FALSE(isWholePath(""));
  // The length 8 is given because the constructor without it would stop at the NUL and test the
  // good path "/tmp/a" instead.
  EXPECT_FALSE(isWholePath(std::string("/tmp/a\0b", 8)));
}

TEST(FirstProgramArgument, PassesOverEmptyArgumentsAndKeepsBytes) {
  // The blank after \xE9 also ends the hex escape. The calls below use prefixes of this array: 4
  // takes in both files, 1 only the program's name, 2 the name and the empty argument.
  const char* argv[] = {"quillon", "", "/tmp/caf\xE9 x", "/tmp/second", nullptr};
  setProgramArguments(readCommandLine(4, argv).arguments);
  EXPECT_EQ(firstProgramArgument(), "/tmp/caf\xE9 x");
  setProgramArguments(readCommandLine(1, argv).arguments);
  EXPECT_EQ(firstProgramArgument(), "");
  setProgramArguments(readCommandLine(2, argv).arguments);
  EXPECT_EQ(firstProgramArgument(), "") << "an empty argument alone is no file";
  setProgramArguments(std::vector<std::string>{});
}

using Request = CommandLine::Request;

struct CommandLineRow {
  const char* name;
  std::vector<const char*> arguments;  // after the program's name
  Request request;
  std::string file;  // what the window loads; empty for none
};

class ReadCommandLine : public ::testing::TestWithParam<CommandLineRow> {};

TEST_P(ReadCommandLine, TakesTheFileWhateverItLooksLike) {
  const CommandLineRow& row = GetParam();
  std::vector<const char*> argv{"quillon"};
  argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
  // Counted before the null pointer is added, as main() gets it: argv[argc] is null and not an
  // argument.
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
  const CommandLine line = readCommandLine(argc, argv.data());
  EXPECT_EQ(line.request, row.request);
  setProgramArguments(line.arguments);
  EXPECT_EQ(firstProgramArgument(), row.file);
  setProgramArguments(std::vector<std::string>{});
}

// "--help" and "--version" are requests only when no other non-empty argument stands beside them;
// otherwise the first is taken as a file name. One leading "--" is dropped, so {"--", "--"} names
// the file "--", and {"--", "--help"} the file "--help". Options that Qt would take for itself,
// such as "-style", stay file names too.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadCommandLine,
    ::testing::Values(
        CommandLineRow{"NoArguments", {}, Request::Run, ""},
        CommandLineRow{"APath", {"/tmp/a.txt"}, Request::Run, "/tmp/a.txt"},
        CommandLineRow{"QtsReverseIsAFile", {"-reverse"}, Request::Run, "-reverse"},
        CommandLineRow{"QtsStyleKeepsNoValue", {"-style", "f.txt"}, Request::Run, "-style"},
        CommandLineRow{"QtsPlatformIsAFile", {"-platform", "f.txt"}, Request::Run, "-platform"},
        CommandLineRow{"HelpAlone", {"--help"}, Request::Help, ""},
        CommandLineRow{"VersionAlone", {"--version"}, Request::Version, ""},
        CommandLineRow{"HelpAfterAnEmptyArgument", {"", "--help"}, Request::Help, ""},
        CommandLineRow{"HelpWithMoreIsAFile", {"--help", "x"}, Request::Run, "--help"},
        CommandLineRow{
            "VersionWithMoreIsAFile", {"--version", "--help"}, Request::Run, "--version"},
        CommandLineRow{"ShortHelpIsAFile", {"-h"}, Request::Run, "-h"},
        CommandLineRow{"DashDashAlone", {"--"}, Request::Run, ""},
        CommandLineRow{"DashDashThenHelp", {"--", "--help"}, Request::Run, "--help"},
        CommandLineRow{"DashDashThenDashDash", {"--", "--"}, Request::Run, "--"},
        CommandLineRow{"DashDashOnlyFirst", {"a.txt", "--"}, Request::Run, "a.txt"},
        CommandLineRow{"DashDashNotDashDash", {"---"}, Request::Run, "---"}),
    [](const ::testing::TestParamInfo<CommandLineRow>& row) {
      return std::string(row.param.name);
    });

}  // namespace
}  // namespace quillon
