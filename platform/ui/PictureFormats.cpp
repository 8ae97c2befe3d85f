#include "platform/ui/PictureFormats.h"

#include <mutex>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/BitmapFiles.h"

namespace ui {

namespace {

UString lowerCase(UString text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

UString extensionOf(const UString& path) {
    const std::size_t dot = path.find_last_of(u'.');
    const std::size_t separator = path.find_last_of(u"\\/");
    if (dot == UString::npos || (separator != UString::npos && dot < separator)) return UString();
    return lowerCase(path.substr(dot + 1));
}

// Filled at start-up and read from the user-interface thread and the DICOM fetch thread.
class Registry {
public:
    Registry() {
        formats_.push_back(PictureFormat{u"bmp", u"Bitmaps", decodeBitmapFile,
                                         [](const Bitmap& picture) { return encodeBitmapFile(picture, 24); }});
    }

    void add(PictureFormat format) {
        format.extension = lowerCase(format.extension);
        std::lock_guard hold(lock_);
        for (PictureFormat& known : formats_) {
            if (known.extension == format.extension) {
                known = std::move(format);
                return;
            }
        }
        formats_.push_back(std::move(format));
    }

    std::vector<PictureFormat> all() {
        std::lock_guard hold(lock_);
        return formats_;
    }

    PictureFormat forPath(const UString& path) {
        const UString extension = extensionOf(path);
        std::lock_guard hold(lock_);
        for (const PictureFormat& known : formats_) {
            if (known.extension == extension) return known;
        }
        throw platform::Error(u"Unknown picture file extension \"." + extension + u"\": " + path);
    }

private:
    std::mutex lock_;
    std::vector<PictureFormat> formats_;
};

Registry& registry() {
    static Registry formats;
    return formats;
}

}  // namespace

void registerPictureFormat(PictureFormat format) {
    registry().add(std::move(format));
}

std::vector<PictureFormat> pictureFormats() {
    return registry().all();
}

std::string pictureBytes(const UString& path) {
    std::optional<std::string> bytes = platform::fileSystem().readFile(path);
    if (!bytes) throw platform::Error(u"Cannot read the picture file " + path);
    return std::move(*bytes);
}

Bitmap loadPictureOfAnyFormat(const UString& path) {
    const std::string bytes = pictureBytes(path);
    for (const PictureFormat& format : registry().all()) {
        try {
            return format.decode(bytes);
        } catch (const platform::Error&) {
            // Not this format; the next one may read it.
        }
    }
    throw platform::Error(u"No known picture format reads " + path);
}

Bitmap loadPicture(const UString& path) {
    const PictureFormat format = registry().forPath(path);
    const std::optional<std::string> bytes = pictureBytes(path);
    try {
        return format.decode(*bytes);
    } catch (const platform::Error& error) {
        throw platform::Error(path + u": " + error.message());
    }
}

void savePicture(const UString& path, const Bitmap& picture) {
    const PictureFormat format = registry().forPath(path);
    std::string bytes;
    try {
        bytes = format.encode(picture);
    } catch (const platform::Error& error) {
        throw platform::Error(path + u": " + error.message());
    }
    if (!platform::fileSystem().writeFile(path, bytes)) throw platform::Error(u"Cannot write the picture file " + path);
}

}  // namespace ui
