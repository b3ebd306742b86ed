// Reading the banner network's answer: the ad's fields and image, and every way an answer
// can hold no ad.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "adclients/AdAnswer.h"
#include "support/AdAnswers.h"

using adclients::Ad;
using adclients::AnswerFault;
using adclients::readAdAnswer;
using tovo::test::adAnswer;
using tovo::test::bannerPng;

namespace {

// The image is made on the first call and then kept, so the tests can join it to their bodies or
// cut it without making it again.
const std::string& png() {
    static const std::string bytes = bannerPng(Qt::red);
    return bytes;
}

}  // namespace

TEST(AdAnswer, AnAdGivesItsImageAndClickThrough) {
    const auto answer = readAdAnswer(200, adAnswer("https://ads.example/landing?id=7", png()), 1);
    // Stops the test here if the answer holds a fault, since std::get would throw on the wrong
    // alternative.
    ASSERT_TRUE(std::holds_alternative<Ad>(answer));
    const Ad& ad = std::get<Ad>(answer);
    EXPECT_EQ(ad.clickThrough, "https://ads.example/landing?id=7");
    ASSERT_NE(ad.image, nullptr);
    EXPECT_EQ(ad.image->size().width, 468);
    EXPECT_EQ(ad.image->size().height, 60);
}

// The body is written out by hand to get what the test needs: CRLF line ends, two unknown fields
// around the click field, and spaces on both sides of the address, which must not be part of the
// result. The empty line ends the fields and the image bytes follow it directly.
TEST(AdAnswer, FieldsMayEndInCrlfComeInAnyOrderAndBeUnknown) {
    const std::string body =
        "ad/1\r\nnetwork: elsewhere\r\nclick:   http://a.example/x  \r\nweight: 3\r\n\r\n" + png();
    const auto answer = readAdAnswer(200, body, 1);
    ASSERT_TRUE(std::holds_alternative<Ad>(answer));
    EXPECT_EQ(std::get<Ad>(answer).clickThrough, "http://a.example/x");
}

// The scale of 2 goes both to the image maker and to the reader: 936 × 120 pixels divided by 2
// must give the same 468 × 60 points as the plain image.
TEST(AdAnswer, ImageAtTwicePixelsHasTheBannersSizeInPoints) {
    const auto answer = readAdAnswer(200, adAnswer("http://a.example/", bannerPng(Qt::blue, 2)), 2);
    ASSERT_TRUE(std::holds_alternative<Ad>(answer));
    EXPECT_EQ(std::get<Ad>(answer).image->size().width, 468);
    EXPECT_EQ(std::get<Ad>(answer).image->size().height, 60);
}

// Runs a table of answers through one loop, checking both the kind of fault and its exact wording.
// Most rows spoil a single part and keep the rest valid, such as a good image behind a bad
// address, so that the expected message can come only from the part being tested.
TEST(AdAnswer, AnswersWithoutAnAd) {
    using Kind = AnswerFault::Kind;
    struct Case {
        const char* name;
        int status;
        std::string body;
        Kind kind;
        std::string what;
    };
    // Control characters are dropped, not replaced by spaces, so removing the tab joins two words
    // into "downnow". The reason also ends at the first line break, which leaves out the second
    // line.
    const std::string controlChars = "slow\x01 down\x7f\tnow\nsecond line";
    // A refusal's reason is cut to 100 characters, not counting the "status 403: " before it. The
    // row cut to 40 bytes still begins with a valid PNG signature, so it shows that a good
    // beginning is not enough and the image must really decode.
    const Case cases[] = {
        {"no ad", 204, "", Kind::NoAd, "no ad to show"},
        {"refused with a reason", 400, "no publisher identifier\n", Kind::Refused,
         "status 400: no publisher identifier"},
        {"refused, reason cleaned", 429, controlChars, Kind::Refused, "status 429: slow downnow"},
        {"refused, long reason cut", 403, std::string(300, 'x'), Kind::Refused,
         "status 403: " + std::string(100, 'x')},
        {"server failure", 500, "", Kind::Malformed, "status 500"},
        {"an html page", 200, "<html><body>Welcome</body></html>", Kind::Malformed,
         "not an ad answer"},
        {"another version", 200, "ad/2\nclick: http://a.example/\n\n" + png(), Kind::Malformed,
         "not an ad answer"},
        {"fields never end", 200, "ad/1\nclick: http://a.example/\n", Kind::Malformed,
         "no image after the ad's fields"},
        {"a line that is no field", 200, "ad/1\njust some words\n\n" + png(), Kind::Malformed,
         "a line that is not a field"},
        {"no click-through", 200, "ad/1\nnetwork: x\n\n" + png(), Kind::Malformed,
         "no web address to open on a click"},
        {"click-through runs script", 200, adAnswer("javascript:alert(1)", png()), Kind::Malformed,
         "no web address to open on a click"},
        {"click-through is a file", 200, adAnswer("file:///etc/passwd", png()), Kind::Malformed,
         "no web address to open on a click"},
        {"not an image", 200, adAnswer("http://a.example/", "GIF89a but not really"),
         Kind::Malformed, "the ad's image is not an image"},
        {"no image", 200, adAnswer("http://a.example/", ""), Kind::Malformed,
         "the ad's image is not an image"},
        {"image cut short", 200, adAnswer("http://a.example/", png().substr(0, 40)),
         Kind::Malformed, "the ad's image is not an image"},
    };
    for (const Case& c : cases) {
        const auto answer = readAdAnswer(c.status, c.body, 1);
        // The row's name is added to each message because all rows share these lines. A row that
        // yields an ad ends the test, while a wrong kind or wording lets the remaining rows run.
        ASSERT_TRUE(std::holds_alternative<AnswerFault>(answer)) << c.name;
        EXPECT_EQ(std::get<AnswerFault>(answer).kind, c.kind) << c.name;
        EXPECT_EQ(std::get<AnswerFault>(answer).what, c.what) << c.name;
    }
}
