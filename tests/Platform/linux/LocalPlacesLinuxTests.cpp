#include "Platform/linux/LocalPlaces_linux.h"

#include <QLocale>
#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(LinuxLocalPlaces, VolumesAreTheUsersMediaMountsAndThoseUnderMnt) {
    const std::string table = "sysfs /sys sysfs rw 0 0\n"
                              "/dev/sda1 / ext4 rw 0 0\n"
                              "/dev/sdb1 /media/ann/USB\\040Stick vfat rw 0 0\n"
                              "/dev/sdc1 /media/bob/Other vfat rw 0 0\n"
                              "/dev/sdd1 /run/media/ann/Backup ext4 rw 0 0\n"
                              "server:/share /mnt/share nfs rw 0 0\n"
                              "/dev/sde1 /mnt ext4 rw 0 0\n"
                              "/dev/sdb1 /media/ann/USB\\040Stick vfat rw 0 0\n"
                              "broken-line\n";
    EXPECT_THAT(LinuxLocalPlaces::volumesOf(table, "ann"),
                ElementsAre("/media/ann/USB Stick", "/run/media/ann/Backup", "/mnt/share"));
    EXPECT_THAT(LinuxLocalPlaces::volumesOf(table, ""), ElementsAre("/mnt/share"));
}

TEST(LinuxLocalPlaces, TypesAreNamedByTheItemsNameAndFoldersAreFolders) {
    const LinuxLocalPlaces places;
    const auto text = places.typeDescription("/nowhere/notes.txt", false);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->empty());
    EXPECT_TRUE(places.typeDescription("/nowhere/photos", true));
    EXPECT_NE(places.typeDescription("/nowhere/photos", true), text);
}

TEST(LinuxLocalPlaces, TypesAreDescribedInTheInterfacesEnglishWhateverTheSystemsLanguage) {
    const QLocale system;
    for (const char* language : {"de_DE", "zh_CN", "ar_EG", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        const LinuxLocalPlaces places;
        EXPECT_EQ(places.typeDescription("/nowhere/photos", true), "folder") << language;
        EXPECT_EQ(places.typeDescription("/nowhere/notes.txt", false), "plain text document") << language;
    }
    QLocale::setDefault(system);
}
