#pragma once
// The constant PI and the trigonometric and hyperbolic functions of expressions, angles in radians.

void RegisterGoniometricFunctions();
