#include "Platform/linux/SingleInstance.h"

namespace {

QString defaultPath(const QString& programName) {
    const auto folder = LocalMessageServer::runtimeFolder();
    return folder ? QString::fromStdString((*folder / (programName.toStdString() + ".instance")).string()) : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : SingleInstance(defaultPath(programName), true, parent) {}

SingleInstance::SingleInstance(const QString& socketPath, bool, QObject* parent)
    : QObject(parent), path_(socketPath), server_(this) {
    server_.setHandler([this](const LocalMessageServer::Message& message) {
        if (message.line == kReopen && onReopen)
            onReopen();
    });
}

bool SingleInstance::claim() {
    // Without a private folder there is nowhere safe to meet: run on, alone.
    if (path_.isEmpty())
        return true;
    if (LocalMessageServer::send(path_, kReopen))
        return false;
    server_.listen(path_);
    return true;
}
