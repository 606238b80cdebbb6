// The layer built-ins: layers and the instances on them, background, sprite, legacy tile and
// sequence elements, with the tilemap and tileset ones, registered in one fixed order (the order
// fixes the ids the compiled game calls them by).
#pragma once

void Layer_RegisterBuiltins();
