#include "tools/travi/drawing_output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "console/run_error.h"
#include "tools/travi/drawing_svg_tags.h"

namespace travi::drawing {
namespace {

constexpr double PNG_PIXELS_PER_POINT = 2;

[[noreturn]] void cannot_write(const std::string& path) { throw RunError("cannot write the drawing", path); }

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void paint_white(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

// Paints the picture on a surface and finishes it; false on a cairo fault.
bool paint_on(cairo_surface_t* surface, const Picture& picture, bool tagged, std::vector<Tag>* tags = nullptr) {
  cairo_t* cr = cairo_create(surface);
  paint_white(cr);
  {
    Canvas canvas(cr, tagged);
    picture.paint(canvas);
    if (tags) *tags = canvas.tags();
  }
  cairo_show_page(cr);
  const bool fine = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  return fine && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string picture_svg(const Picture& picture) {
  std::string svg;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &svg, picture.width, picture.height);
  std::vector<Tag> tags;
  const bool fine = paint_on(surface, picture, true, &tags);
  cairo_surface_destroy(surface);
  if (!fine) throw std::runtime_error("cairo could not draw the SVG picture");
  return name_svg_parts(svg, tags);
}

// Beside the file, then renamed over it: a write that fails leaves the
// file as it was, not the start of a new one.
// The file a path names: a symbolic link's target, which is what is
// written (the link stays), or the path itself.
std::string file_named(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

// The permissions of the file written: those of the file it replaces, or
// those of any new file of the user.
mode_t mode_for(const std::string& target) {
  struct stat before {};
  if (::stat(target.c_str(), &before) == 0) return before.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A device (a link to /dev/null) is written in place: a file renamed over
// it would take the device's place.
void write_in_place(const std::string& bytes, const std::string& target, const std::string& path) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw RunError(std::strerror(errno), path, errno);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const int error = errno;
      ::close(fd);
      throw RunError(std::strerror(error), path, error);
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  ::close(fd);
}

void write_whole_file(const std::string& bytes, const std::string& path) {
  // Worded as travi's other outputs: the system's reason, then the file.
  const auto failed = [&path] { return RunError(std::strerror(errno), path, errno); };
  const std::string target = file_named(path);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode)))
    return write_in_place(bytes, target, path);
  // A name of its own, made new (mkostemp): two runs drawing the same
  // prefix at once never share a temporary, and a link put at the name
  // is never followed.
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw failed();
  ::fchmod(fd, mode_for(target));
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const RunError error = failed();
    ::close(fd);
    std::remove(temporary.c_str());
    throw error;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int write_error = errno;
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    if (!written) errno = write_error;
    const RunError error = failed();
    std::remove(temporary.c_str());
    throw error;
  }
}

void write_svg(const Picture& picture, const std::string& path) {
  write_whole_file(picture_svg(picture), path);
}

void write_png(const Picture& picture, const std::string& path) {
  const int w = static_cast<int>(picture.width * PNG_PIXELS_PER_POINT + 0.5);
  const int h = static_cast<int>(picture.height * PNG_PIXELS_PER_POINT + 0.5);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  paint_white(cr);
  cairo_scale(cr, PNG_PIXELS_PER_POINT, PNG_PIXELS_PER_POINT);
  {
    Canvas canvas(cr, false);
    picture.paint(canvas);
  }
  cairo_destroy(cr);
  std::string png;
  const bool fine = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!fine) cannot_write(path);
  write_whole_file(png, path);
}

void write_pdf(const Picture& picture, const std::string& path) {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, picture.width, picture.height);
  const bool fine = paint_on(surface, picture, false);
  cairo_surface_destroy(surface);
  if (!fine) cannot_write(path);
  write_whole_file(pdf, path);
}

}  // namespace travi::drawing
