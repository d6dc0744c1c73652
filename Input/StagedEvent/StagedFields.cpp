/*
 * Reads one captured JSON text into StagedFields under a caller's rule table. parseStagedText
 * parses the text, looks up the rule whose action word equals the one in the text, and lets
 * applyRule read just the members that rule's row needs. The caller turns the returned bool into
 * the event's validity.
 */
#include "Input/StagedEvent/StagedFields.h"

#include "Input/Core/JsonInput.h"

namespace input {

namespace {

using json::MemberState;

// Both members of a pair are required.
bool readPair(const rapidjson::Value& root, std::string_view nameX, std::string_view nameY, int32_t& x, int32_t& y) {
    // Both values go through locals, so a missing second member leaves x and y untouched instead
    // of half written.
    int32_t valueX = 0;
    int32_t valueY = 0;
    if (json::readInt32(root, nameX, valueX) != MemberState::present ||
        json::readInt32(root, nameY, valueY) != MemberState::present)
        return false;
    x = valueX;
    y = valueY;
    return true;
}

bool applyRule(const StagedRule& rule, const rapidjson::Value& root, StagedFields& fields,
               std::string* virtualKeysConfig) {
    switch (rule.row) {
    case StagedRow::button:
        if (json::readInt32(root, vocab::kButton, fields.buttonCode) != MemberState::present)
            return false;
        break;
    case StagedRow::scroll: {
        int32_t deltaX = 0;
        int32_t deltaY = 0;
        const MemberState stateX = json::readInt32(root, vocab::kDeltaX, deltaX);
        const MemberState stateY = json::readInt32(root, vocab::kDeltaY, deltaY);
        if (stateX == MemberState::malformed || stateY == MemberState::malformed)
            return false;
        // One axis is enough, but none is not: with only delta_y = -3 the event is valid with
        // deltaX 0 and deltaY -3, while a malformed axis rejects the event even when the other is
        // good.
        if (stateX == MemberState::absent && stateY == MemberState::absent)
            return false;
        if (stateX == MemberState::present)
            fields.deltaX = deltaX;
        if (stateY == MemberState::present)
            fields.deltaY = deltaY;
        break;
    }
    case StagedRow::absolute:
        if (!readPair(root, vocab::kAbsX, vocab::kAbsY, fields.absX, fields.absY))
            return false;
        break;
    case StagedRow::relative:
        if (!readPair(root, vocab::kDeltaX, vocab::kDeltaY, fields.deltaX, fields.deltaY))
            return false;
        break;
    case StagedRow::variety:
        if (!readPair(root, vocab::kRelX, vocab::kRelY, fields.relX, fields.relY))
            return false;
        break;
    case StagedRow::key:
        if (json::readInt32(root, vocab::kKey, fields.keyCode) != MemberState::present)
            return false;
        break;
    case StagedRow::virtualKeys: {
        const auto config = json::readString(root, vocab::kVirtualKeysConfig);
        // Families without virtual keys pass a null pointer, so this row fails for them.
        if (!config || virtualKeysConfig == nullptr)
            return false;
        virtualKeysConfig->assign(config->data(), config->size());
        break;
    }
    }
    // Set last, so a failed rule leaves the action as it was. The view comes from the rule and not
    // from the JSON document, which is gone once parseStagedText returns.
    fields.action = rule.action;
    return true;
}

} // namespace

bool parseStagedText(std::string_view text, std::span<const StagedRule> rules, StagedFields& fields,
                     std::string* virtualKeysConfig) {
    json::ScratchDocument document;
    if (!document.parse(text))
        return false;
    const rapidjson::Value& root = document.root();
    const auto action = json::readString(root, vocab::kAction);
    if (!action)
        return false;
    // The first rule with an equal action word decides; if its members are wrong, no later rule is
    // tried.
    for (const StagedRule& rule : rules) {
        if (rule.action == *action)
            return applyRule(rule, root, fields, virtualKeysConfig);
    }
    return false;
}

} // namespace input
