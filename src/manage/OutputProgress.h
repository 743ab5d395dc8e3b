// How a delivery to the sibling programs tells its progress to the page that
// runs it.
#pragma once

#include <cstddef>
#include <functional>

// Told after each material of a batch has been handled: done of total.
using OutputProgress = std::function<void(std::size_t done, std::size_t total)>;
