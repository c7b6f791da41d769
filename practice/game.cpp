// The practice game (see practice/game.h once it lands).
namespace nimbo::practice {}
