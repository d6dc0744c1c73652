#pragma once

// Where a stored setting lives.
enum class StorageLevel {
    // Under the setting's own key.
    global,
    // Inside the dictionary stored under the signed-in user's id.
    user,
};
