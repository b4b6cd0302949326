/*
 * Checks the reading of rotator replies in two stages. A reader first turns raw bytes into
 * replies, each the body lines up to an RPRT line plus the code on it, and reports a fault when
 * the stream breaks its bounds or form. The parsers then take those body lines and give a range or
 * a position, or nothing when the numbers cannot be used. The parser tests take some lines from
 * the reader and write others by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rotator/RotatorReply.h"

namespace {

using Fault = RotatorReplyReader::Fault;
using Lines = std::vector<std::string>;

// rotctld 4.5's answers to the dummy rotator (model 1), as it sends them.
constexpr const char* kExtendedDumpState =
    "dump_state:\nrotctld Protocol Ver: 1\nRotor Model: 1\nMinimum Azimuth: -180.000000\n"
    "Maximum Azimuth: 450.000000\nMinimum Elevation: 0.000000\nMaximum Elevation: 90.000000\n"
    "South Zero: 0\nrot_type=AzEl\ndone\nRPRT 0\n";
constexpr const char* kPosition = "get_pos:\nAzimuth: 14.43\nElevation: 0.00\nRPRT 0\n";

// Feeds one chunk and returns the replies it completed. The fault is checked without stopping the
// test, and unless a caller names one, the chunk must cause none.
std::vector<RotatorReply> Feed(RotatorReplyReader& reader, const std::string& bytes,
                               Fault want = Fault::None) {
    std::vector<RotatorReply> replies;
    EXPECT_EQ(reader.feed(bytes, replies), want);
    return replies;
}

TEST(RotatorReplyTest, GathersRepliesHoweverTheLinkSplitsOrJoinsThem) {
    const std::string two = std::string(kExtendedDumpState) + kPosition;
    RotatorReplyReader joined;
    const auto both = Feed(joined, two);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].lines, (Lines{"get_pos:", "Azimuth: 14.43", "Elevation: 0.00"}));
    EXPECT_FALSE(joined.midReply());

    RotatorReplyReader split;
    std::vector<RotatorReply> replies;
    for (const char c : two) {
        ASSERT_EQ(split.feed(std::string_view(&c, 1), replies), Fault::None);
        // In both texts a capital A occurs only in body lines, before the RPRT line that ends the
        // reply, so the reader must be mid-reply at each one.
        if (c == 'A') {
            EXPECT_TRUE(split.midReply());
        }
    }
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].lines, both[0].lines);
    EXPECT_EQ(replies[1].lines, both[1].lines);
}

TEST(RotatorReplyTest, ReadsTheReplyCodeAndLineEndsOfEitherKind) {
    RotatorReplyReader reader;
    // The first reply ends its lines with CR LF and the second with LF alone; the CR must not stay
    // in the body or spoil the code. The second has no body at all and still counts as a reply.
    const auto replies = Feed(reader, "set_pos: 500 0\r\nRPRT -1\r\nRPRT 57\n");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].lines, Lines{"set_pos: 500 0"});
    EXPECT_EQ(replies[0].code, -1);
    EXPECT_EQ(replies[1].code, 57);
    EXPECT_EQ(ReplyCodeName(-1), "invalid parameter");
    EXPECT_EQ(ReplyCodeName(0), "done");
    EXPECT_EQ(ReplyCodeName(-21), "");
    EXPECT_EQ(ReplyCodeName(57), "");
}

TEST(RotatorReplyTest, BoundsWhatAPeerCanMakeItHold) {
    const std::string longest(RotatorReplyReader::kMaxLineBytes, 'x');
    RotatorReplyReader atBound;
    EXPECT_EQ(Feed(atBound, longest + "\nRPRT 0\n").size(), 1u);

    RotatorReplyReader endless;
    // The bound is inclusive: a line of exactly kMaxLineBytes is held without fault, and one more
    // byte breaks it. The fault comes without a newline and across two feeds, so an endless line
    // cannot pile up.
    Feed(endless, longest);
    Feed(endless, "x", Fault::LineTooLong);

    std::string manyLines;
    // The loop includes its end value, so it makes one line more than the limit allows.
    for (std::size_t i = 0; i <= RotatorReplyReader::kMaxReplyLines; ++i) manyLines += "1\n";
    RotatorReplyReader many;
    Feed(many, manyLines, Fault::TooManyLines);

    // These codes are absent, not a number, a fraction, and too large for a 32-bit integer. Each
    // gets a new reader, so that no earlier fault carries over.
    for (const char* code : {"RPRT\n", "RPRT x\n", "RPRT 0.5\n", "RPRT 99999999999\n"}) {
        RotatorReplyReader bad;
        Feed(bad, code, Fault::BadCode);
    }
}

Lines BodyOf(const char* reply) {
    RotatorReplyReader reader;
    const auto replies = Feed(reader, reply);
    EXPECT_EQ(replies.size(), 1u);
    // The check above does not stop the test, so an empty result is handled here instead of
    // indexing past the end.
    return replies.empty() ? Lines{} : replies[0].lines;
}

TEST(RotatorReplyTest, ReadsTheRangeInEveryFormOfTheDaemon) {
    struct Case {
        const char* what;
        Lines lines;
        double minAzDeg, maxAzDeg, minElDeg, maxElDeg;
    };
    // In the bare forms the limits are known only by place: after two leading numbers come minimum
    // and maximum azimuth, then minimum and maximum elevation. A header line in front must not
    // shift that count.
    const Case cases[] = {
        {"extended labels", BodyOf(kExtendedDumpState), -180, 450, 0, 90},
        {"protocol 1 keys",
         {"1", "1", "min_az=-180.000000", "max_az=450.000000", "min_el=0.000000",
          "max_el=90.000000", "south_zero=0", "rot_type=AzEl", "done"},
         -180,
         450,
         0,
         90},
        {"protocol 0 bare lines",
         {"0", "601", "0.000000", "360.000000", "-5.000000", "180.000000"},
         0,
         360,
         -5,
         180},
        {"protocol 0 with a header",
         {"dump_state:", "0", "1", "0", "450", "0", "90"},
         0,
         450,
         0,
         90},
    };
    for (const Case& c : cases) {
        const auto range = ParseDumpState(c.lines);
        ASSERT_TRUE(range) << c.what;
        EXPECT_EQ(range->minAzDeg, c.minAzDeg) << c.what;
        EXPECT_EQ(range->maxAzDeg, c.maxAzDeg) << c.what;
        EXPECT_EQ(range->minElDeg, c.minElDeg) << c.what;
        EXPECT_EQ(range->maxElDeg, c.maxElDeg) << c.what;
    }
}

TEST(RotatorReplyTest, GivesNoRangeForOneThatCannotBeUsed) {
    // A single unusable limit spoils the whole range: not finite, missing, in reverse order, or a
    // number with other text after it, as in 0x.
    const Lines bad[] = {
        {"min_az=nan", "max_az=360", "min_el=0", "max_el=90"},
        {"min_az=0", "max_az=inf", "min_el=0", "max_el=90"},
        {"min_az=0", "max_az=360", "min_el=0"},
        {"min_az=360", "max_az=0", "min_el=0", "max_el=90"},
        {"min_az=0x", "max_az=360", "min_el=0", "max_el=90"},
        {"0", "1", "0", "360", "0"},
        {"0", "1", "zero", "360", "0", "90"},
        {},
    };
    for (const Lines& lines : bad) EXPECT_FALSE(ParseDumpState(lines)) << lines.size();
}

TEST(RotatorReplyTest, ReadsPositionsAndNamesWhatIsNoAngle) {
    std::string badText;
    const auto labelled = ParsePosition(BodyOf(kPosition), badText);
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->azDeg, 14.43);
    EXPECT_EQ(labelled->elDeg, 0.0);
    const auto bare = ParsePosition({"-62.20", "5"}, badText);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->azDeg, -62.2);

    const struct {
        Lines lines;
        const char* badText;
    } bad[] = {
        {{"get_pos:", "Azimuth: nan", "Elevation: 0.00"}, "nan"},
        {{"get_pos:", "Azimuth: 10", "Elevation: -inf"}, "-inf"},
        {{"get_pos:", "Azimuth: ten", "Elevation: 0"}, "ten"},
        {{"get_pos:", "Azimuth: 1e999", "Elevation: 0"}, "1e999"},
        {{"12", "north"}, "north"},
        {{"get_pos:"}, "no angles"},
    };
    // badText is shared by all the cases, so each failed parse has to overwrite what the one
    // before left there.
    for (const auto& one : bad) {
        EXPECT_FALSE(ParsePosition(one.lines, badText)) << one.badText;
        EXPECT_EQ(badText, one.badText);
    }
}

}  // namespace
