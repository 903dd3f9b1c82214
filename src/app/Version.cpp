namespace kav {
const char* GameVersion() { return "0.1.0"; }
}  // namespace kav
