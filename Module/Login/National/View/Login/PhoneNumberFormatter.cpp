#include "Module/Login/National/View/Login/PhoneNumberFormatter.h"

namespace {

// Where the caret belongs in the regrouped text: after as many non-blank characters as stood before it in the
// typed text, so blanks the grouping adds or drops do not carry it away from the user's edit.
int caretAfterRegrouping(const QString& typed, int caret, const QString& grouped) {
    if (grouped == typed)
        return caret;
    int characters = 0;
    for (int i = 0; i < caret && i < typed.size(); ++i) {
        if (typed[i] != u' ')
            ++characters;
    }
    int at = 0;
    while (at < grouped.size() && characters > 0) {
        if (grouped[at] != u' ')
            --characters;
        ++at;
    }
    return at;
}

} // namespace

PhoneNumberFormatter::PhoneNumberFormatter(QObject* parent, std::unique_ptr<PhoneNumberRules> rules)
    : CommonNumberFormatter(parent), rules_(rules ? std::move(rules) : std::make_unique<PhoneNumberRules>()) {}

QValidator::State PhoneNumberFormatter::validate(QString& input, int& position) const {
    const auto answer = rules_->isPartialStringValid(input.toStdString());
    if (!answer.replacement)
        return Invalid;
    const QString grouped = QString::fromStdString(*answer.replacement);
    position = caretAfterRegrouping(input, position, grouped);
    input = grouped;
    return Acceptable;
}
