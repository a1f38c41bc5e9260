// The game library needs one translation unit until the game's own classes land.
namespace refract_game_placeholder { int Anchor() { return 0; } }
