#pragma once

#include "Common/Tools/RemoteImageLoader.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// Makes the shared loader keep its files in `folder` and puts a picture of one colour there under the address, so
// that loading it answers from a worker, later than the caller's next step.
inline void putPictureInDiskCache(const std::filesystem::path& folder, const std::string& url, QSize size,
                                  const QColor& color) {
    RemoteImageLoader::shared().setDiskCacheFolder(folder);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    std::filesystem::create_directories(folder);
    std::ofstream(RemoteImageLoader::shared().diskCacheFile(url), std::ios::binary)
        .write(bytes.constData(), bytes.size());
}

// Waits until the shared loader has answered for the address.
inline void settleRemoteImage(const std::string& url) {
    bool answered = false;
    RemoteImageLoader::shared().load(url, [&](std::optional<QImage>) { answered = true; });
    ASSERT_TRUE(testLoop().runUntil([&] {
        QApplication::processEvents();
        return answered;
    }));
}
