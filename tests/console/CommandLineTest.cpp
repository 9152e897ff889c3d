/*
 * Checks the text layer under the console: Tokenize splits a line into words or reports an error,
 * Quote is its inverse for one word, and the number parsers and IsBlankOrComment judge single
 * words and lines.
 */
#include <gtest/gtest.h>

#include "engine/console/CommandLine.h"

using namespace engine;

TEST(Tokenize, SplitsWordsAndReadsQuotedTextWithEscapes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A backslash is an escape only inside quotes; outside it is an ordinary character. Empty
    // quotes still make a word, while an empty line makes none.
    for (const auto& [line, words] : {
             Case{"press Play", {"press", "Play"}},
             Case{"  frames\t3  ", {"frames", "3"}},
             Case{R"(expect text Title "Hello there")", {"expect", "text", "Title", "Hello there"}},
             Case{R"(expect log "say \"hi\" \\ bye")", {"expect", "log", R"(say "hi" \ bye)"}},
             Case{R"(expect text T "")", {"expect", "text", "T", ""}},
             Case{"path\\with\\backslash", {"path\\with\\backslash"}},
             Case{"", {}},
         }) {
        Tokens t = Tokenize(line);
        EXPECT_TRUE(t.ok()) << line << ": " << t.error;
        EXPECT_EQ(t.words, words) << line;
    }
}

TEST(Tokenize, RejectsBrokenQuoting) {
    for (const char* line : {R"(expect log "open)", R"(expect log "bad \n escape")", R"(a "b"c)", R"(ab"c")",
                             R"(expect log "ends in \)"})
        EXPECT_FALSE(Tokenize(line).ok()) << line;
}

TEST(Tokenize, QuoteReadsBackAsOneWord) {
    for (const char* text : {"plain", "two words", R"(a "quoted" \ thing)", ""}) {
        Tokens t = Tokenize(Quote(text));
        ASSERT_EQ(t.words.size(), 1u) << text;
        EXPECT_EQ(t.words[0], text);
    }
}

TEST(CommandLineNumbers, AcceptWholeWordsOnly) {
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("+3"), 3);
    // The whole word must be a number that fits: 99999999999 is too big for a 32-bit int, as 1e999
    // is for a double below.
    for (const char* bad : {"", "4x", "1.5", "+-1", "99999999999", " 1"}) EXPECT_FALSE(ParseInt(bad)) << bad;
    EXPECT_DOUBLE_EQ(*ParseNumber("0.25"), 0.25);
    EXPECT_DOUBLE_EQ(*ParseNumber("-2"), -2.0);
    for (const char* bad : {"", "nan", "inf", "1e999", "0.5s", "."}) EXPECT_FALSE(ParseNumber(bad)) << bad;
}

TEST(CommandLine, BlankAndCommentLinesHoldNothing) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"})
        EXPECT_TRUE(IsBlankOrComment(line)) << line;
    EXPECT_FALSE(IsBlankOrComment("frames 1 # not a comment"));
}
