// Placeholder until this part is built.
#include "platform/framebuffer.h"

std::uint8_t Framebuffer::At(int, int) const { return 0; }
void Framebuffer::Clear() {}
int Framebuffer::Plot(int, int, int) { return 0; }
int Framebuffer::Line(int, int, int, int, int) { return 0; }
int Framebuffer::Circle(int, int, int, int) { return 0; }
int Framebuffer::Arc(int, int, int, double, double, int) { return 0; }
int Framebuffer::FloodFill(int, int, int, int) { return 0; }
Image Framebuffer::Capture(int, int) const { return {}; }
void Framebuffer::PutImage(int, int, const Image&, CopyMode) {}
void Framebuffer::DrawChar(int, int, unsigned char, int) {}
