// Writes the web app's home-screen icons, painted by the game's own art code, as PNG files:
//   make_icons DIR   ->  DIR/icon-192.png, icon-512.png, icon-maskable-512.png, apple-touch-icon.png
#include <cstdio>
#include <string>

#include <stb_image_write.h>

#include "content/art/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct Icon {
    const char* file;
    int size;
    bool maskable;
  };
  for (const Icon& icon : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                           Icon{"icon-maskable-512.png", 512, true}, Icon{"apple-touch-icon.png", 180, true}}) {
    const content::art::Painter p = content::art::appIcon(icon.size, icon.maskable);
    const auto pixels = p.rgba8();
    const std::string path = dir + "/" + icon.file;
    if (!stbi_write_png(path.c_str(), p.width(), p.height(), 4, pixels.data(), p.width() * 4)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
