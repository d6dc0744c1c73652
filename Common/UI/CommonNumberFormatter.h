#pragma once

#include <QValidator>

// The base of the program's input formatters. By itself it accepts every text while it is typed; the phone-number
// and code formatters of the sign-in windows bring their own rules.
class CommonNumberFormatter : public QValidator {
public:
    explicit CommonNumberFormatter(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString&, int&) const override { return Acceptable; }
};
