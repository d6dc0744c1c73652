#pragma once

#include "Platform/SystemLog.h"

#include <string>

// The system log through syslog(3); the journal picks the entries up on systemd machines.
class LinuxSystemLog final : public SystemLog {
public:
    explicit LinuxSystemLog(std::string identity = "Velkor");
    ~LinuxSystemLog() override;
    LinuxSystemLog(const LinuxSystemLog&) = delete;
    LinuxSystemLog& operator=(const LinuxSystemLog&) = delete;

    void write(Severity severity, std::string_view message) override;

private:
    // openlog keeps the pointer, so the text lives as long as this object.
    std::string identity_;
};
