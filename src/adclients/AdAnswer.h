// The banner network's answer to an ad request, and how the banner client reads it.
//
// Status 200 carries an ad: a first line "ad/1", then "name: value" lines, then an empty
// line, then the image's bytes (PNG or any other format the platform decodes):
//
//     ad/1
//     click: https://example.com/landing
//     network: any free text
//
//     <image bytes>
//
// "click" (an absolute http or https address) is required; other names are ignored. Lines
// end in LF or CRLF. Status 204 means the network has no ad to show; a 4xx status is a
// refusal of the request, any other status a failure; the body's first line may say why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Image.h"

namespace adclients {

struct Ad {
    platform::ImagePtr image;
    std::string clickThrough;
};

// Why an answer holds no ad: `what` is a short English phrase for a log line.
struct AnswerFault {
    enum class Kind { NoAd, Refused, Malformed };
    Kind kind = Kind::Malformed;
    std::string what;
};

// Reads a whole answer. `scale` is the image's pixels per point.
std::variant<Ad, AnswerFault> readAdAnswer(int status, std::string_view body, double scale);

}  // namespace adclients
