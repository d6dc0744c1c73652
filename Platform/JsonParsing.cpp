/*
 * Passes the events of RapidJSON's streaming reader through a Forwarder into the document,
 * checking and converting values on the way. Numbers arrive as raw text and become integers or
 * doubles; texts and keys are searched for half surrogate pairs. A handler that returns false ends
 * the parse, and the Forwarder's flags then tell parseJson which reason to report.
 */
#include "Platform/JsonParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

// The decimal exponent of the number's leading digit: 2 for 123.4, -3 for 0.00123, 1 for 0.5e2.
long magnitude(std::string_view text) {
    // The text must not be empty, as front() is read unchecked.
    size_t at = text.front() == '-' ? 1 : 0;
    long integerDigits = 0;
    long fractionZeros = 0;
    bool leading = true;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (leading && text[at] == '0')
            continue;
        leading = false;
        ++integerDigits;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Zeros after the point count only until the first other digit: 0.00123 has two, so
            // the result is 0 - 2 - 1 = -3.
            if (integerDigits == 0 && leading && text[at] == '0')
                ++fractionZeros;
            else
                leading = false;
        }
    }
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        // The cap keeps a long run of exponent digits from overflowing.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min<long>(exponent * 10 + (text[at] - '0'), 1000000);
        if (negative)
            exponent = -exponent;
    }
    // With integer digits their count decides: 123.4 gives 3 - 1 + 0 = 2. Without them the zeros
    // do: 0.5e2 gives 2 - 0 - 1 = 1.
    return integerDigits > 0 ? integerDigits - 1 + exponent : exponent - fractionZeros - 1;
}

// The input is checked as UTF-8, but a \u escape of half a surrogate pair decodes to bytes that are not: such a
// text could never be written back as it was read, so it is refused. In otherwise valid UTF-8 only a surrogate
// puts 0xA0 or more after a 0xED lead byte.
bool holdsSurrogate(const char* text, rapidjson::SizeType length) {
    // Written as i + 1 because length is unsigned: length - 1 would wrap around for an empty text.
    for (rapidjson::SizeType i = 0; i + 1 < length; ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0)
            return true;
    }
    return false;
}

// Serves one parse and only refers to the document, which must outlive it.
struct Forwarder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Forwarder> {
    Forwarder(rapidjson::Document& d, bool nonFinite) : document(d), allowNonFinite(nonFinite) {}

    rapidjson::Document& document;
    bool allowNonFinite;
    bool numberOutOfRange = false;
    bool loneSurrogate = false;

    bool Null() { return document.Null(); }
    bool Bool(bool value) { return document.Bool(value); }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return checked(text, length) && document.String(text, length, copy);
    }
    bool StartObject() { return document.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return checked(text, length) && document.Key(text, length, copy);
    }
    bool checked(const char* text, rapidjson::SizeType length) {
        // Plain assignment is enough: the first true makes the handler return false, so no later
        // text can reset it.
        loneSurrogate = holdsSurrogate(text, length);
        return !loneSurrogate;
    }
    bool EndObject(rapidjson::SizeType members) { return document.EndObject(members); }
    bool StartArray() { return document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document.EndArray(elements); }

    // Tries int64, then uint64, then double: 18446744073709551615 fails the first and fits the
    // second, while 18446744073709551616 fails both and becomes a double.
    bool RawNumber(const char* data, rapidjson::SizeType length, bool) {
        const std::string_view text(data, length);
        const char* end = data + length;
        if (allowNonFinite) {
            if (text == "NaN" || text == "-NaN")
                return document.Double(std::numeric_limits<double>::quiet_NaN());
            if (text == "Inf" || text == "Infinity")
                return document.Double(std::numeric_limits<double>::infinity());
            if (text == "-Inf" || text == "-Infinity")
                return document.Double(-std::numeric_limits<double>::infinity());
        }
        // A point or an exponent makes the number a double even when its value is whole, as in 1.0
        // or 1e2.
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t whole = 0;
            if (auto r = std::from_chars(data, end, whole); r.ec == std::errc() && r.ptr == end)
                return document.Int64(whole);
            std::uint64_t positive = 0;
            if (auto r = std::from_chars(data, end, positive); r.ec == std::errc() && r.ptr == end)
                return document.Uint64(positive);
        }
        double real = 0;
        const auto r = std::from_chars(data, end, real);
        if (r.ptr != end || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) {
            numberOutOfRange = true;
            return false;
        }
        // from_chars reports too large and too small with the same error, so the magnitude
        // decides: 1e400 gives 400 and is refused, 1e-400 gives -400 and becomes zero, keeping its
        // sign.
        if (r.ec == std::errc::result_out_of_range) {
            if (magnitude(text) >= 0) {
                numberOutOfRange = true;
                return false;
            }
            real = text.front() == '-' ? -0.0 : 0.0;
        }
        return document.Double(real);
    }
};

} // namespace

// The failure is written only when the result is false.
bool parseJson(rapidjson::Document& document, std::string_view text, bool allowNonFinite, JsonParseFailure& failure) {
    // Without kParseNumbersAsStringsFlag the reader would convert numbers itself and RawNumber
    // would not be called.
    constexpr unsigned kFlags =
        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result;
    // Copies of the Forwarder's flags, which would otherwise be gone once the lambda returns.
    bool outOfRange = false;
    bool surrogate = false;
    auto generate = [&](rapidjson::Document& target) {
        Forwarder forwarder(target, allowNonFinite);
        // The stream is bounded by the given size, so the text needs no terminating zero.
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        rapidjson::Reader reader;
        result = allowNonFinite ? reader.Parse<kFlags | rapidjson::kParseNanAndInfFlag>(input, forwarder)
                                : reader.Parse<kFlags>(input, forwarder);
        outOfRange = forwarder.numberOutOfRange;
        surrogate = forwarder.loneSurrogate;
        return !result.IsError();
    };
    // Populate takes over the new root only when the lambda returns true; after a failure the
    // document keeps the value it had.
    document.Populate(generate);
    if (!result.IsError())
        return true;
    failure.offset = result.Offset();
    // The flags are asked first: for a handler that returned false, the reader's own code says
    // only that parsing was terminated.
    failure.reason = outOfRange  ? std::string("a number is beyond the range of a double")
                     : surrogate ? std::string("a text holds half of a surrogate pair")
                                 : std::string(rapidjson::GetParseError_En(result.Code()));
    return false;
}
