#!/usr/bin/env python3
"""Generates the asset catalogue: the named colours and a drawing (SVG) for every named image, packed as a Qt
resource collection file, plus the C++ constants of the colour names and the list of every asset name.

Inputs: Assets/colors.txt, Assets/images.txt (see its header for the drawing kinds), our own drawings in
Assets/images/ and the installed icon set. Every name must resolve, and no two image names may get the same drawing.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from strings_table import cpp_string  # noqa: E402


class ManifestError(Exception):
    pass


def manifest_lines(path):
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if line and not line.startswith('#'):
                yield f'{os.path.basename(path)}:{number}', line.split()


# ---- colours ---------------------------------------------------------------------------------------------------

def read_colors(path):
    raw = {}
    order = []
    for where, fields in manifest_lines(path):
        if len(fields) != 2:
            raise ManifestError(f'{where}: expected "name value"')
        name, value = fields
        if name in raw:
            raise ManifestError(f'{where}: colour "{name}" appears twice')
        raw[name] = (where, value)
        order.append(name)
    resolved = {}

    def resolve(name, trail):
        if name in resolved:
            return resolved[name]
        if name not in raw:
            raise ManifestError(f'unknown colour "{name}"')
        if name in trail:
            raise ManifestError(f'colour "{name}" refers to itself')
        where, value = raw[name]
        try:
            resolved[name] = parse_color(value, lambda ref: resolve(ref, trail + [name]))
        except ManifestError as error:
            raise ManifestError(f'{where}: {error}')
        return resolved[name]

    for name in order:
        resolve(name, [])
    return order, resolved


def parse_color(value, lookup):
    """'#RRGGBB', 'Name' or either with '@NN%' -> (rgb hex text, opacity 0..1)."""
    base, _, percent = value.partition('@')
    opacity = 1.0
    if percent:
        m = re.fullmatch(r'(\d+(?:\.\d+)?)%', percent)
        if not m or float(m.group(1)) > 100:
            raise ManifestError(f'bad opacity "{percent}"')
        opacity = float(m.group(1)) / 100
    if re.fullmatch(r'#[0-9A-Fa-f]{6}', base):
        rgb, own = base.upper(), 1.0
    else:
        rgb, own = lookup(base)
    return rgb, round(own * opacity, 4)


def argb(color):
    rgb, opacity = color
    return '#%02X%s' % (round(opacity * 255), rgb[1:])


def identifier(name):
    ident = name.replace('-', '_')
    if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', ident):
        raise ManifestError(f'colour "{name}" gives no C++ name')
    return ident


# ---- drawings --------------------------------------------------------------------------------------------------

def fmt(number):
    text = ('%.3f' % number).rstrip('0').rstrip('.')
    return text if text not in ('', '-0') else '0'


def paint(color, attribute='fill'):
    rgb, opacity = color
    text = f'{attribute}="{rgb}"'
    if opacity < 1:
        text += f' {attribute}-opacity="{fmt(opacity)}"'
    return text


def parse_size(text):
    m = re.fullmatch(r'(\d+)(?:x(\d+))?', text)
    if not m:
        raise ManifestError(f'bad size "{text}"')
    width = int(m.group(1))
    return width, int(m.group(2) or width)


def options(fields, allowed):
    result = {}
    for field in fields:
        key, sep, value = field.partition('=')
        if not sep or key not in allowed:
            raise ManifestError(f'unknown option "{field}"')
        result[key] = value
    return result


class IconSet:
    def __init__(self, directory):
        self.directory = directory
        self.cache = {}

    def glyph(self, name):
        if name not in self.cache:
            path = os.path.join(self.directory, name + '.svg')
            try:
                with open(path, encoding='utf-8') as f:
                    source = f.read()
            except OSError:
                raise ManifestError(f'no icon "{name}" in {self.directory}')
            m = re.search(r'<svg\b[^>]*viewBox="0 0 16 16"[^>]*>(.*)</svg>', source, re.S)
            if not m:
                raise ManifestError(f'icon "{name}" is not a 16 x 16 drawing')
            self.cache[name] = m.group(1).strip()
        return self.cache[name]


def glyph_group(icons, name, color, x, y, size, flip=False):
    body = icons.glyph(name).replace('currentColor', color[0])
    scale = size / 16
    if flip:
        transform = f'translate({fmt(x + size)} {fmt(y)}) scale({fmt(-scale)} {fmt(scale)})'
    else:
        transform = f'translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})'
    return f'<g transform="{transform}" {paint(color)}>{body}</g>'


def svg(width, height, parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">' + ''.join(parts) + '</svg>\n')


def draw_icon(fields, color_of, icons):
    if len(fields) < 3:
        raise ManifestError('icon needs GLYPH COLOUR SIZE')
    name, color, (width, height) = fields[0], color_of(fields[1]), parse_size(fields[2])
    opt = options(fields[3:], {'glyph', 'plate', 'shape', 'border', 'flip'})
    glyph = int(opt.get('glyph', min(width, height)))
    parts = []
    if 'plate' in opt:
        plate = color_of(opt['plate'])
        shape = opt.get('shape', 'square')
        if shape == 'circle':
            parts.append(f'<circle cx="{fmt(width / 2)}" cy="{fmt(height / 2)}" r="{fmt(min(width, height) / 2)}" '
                         f'{paint(plate)}/>')
        elif shape in ('rounded', 'square'):
            radius = min(width, height) * 0.25 if shape == 'rounded' else 0
            parts.append(f'<rect width="{width}" height="{height}" rx="{fmt(radius)}" {paint(plate)}/>')
        else:
            raise ManifestError(f'unknown shape "{shape}"')
    if 'border' in opt:
        parts.append(f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" fill="none" '
                     f'{paint(color_of(opt["border"]), "stroke")}/>')
    parts.append(glyph_group(icons, name, color, (width - glyph) / 2, (height - glyph) / 2, glyph,
                             opt.get('flip') == 'h'))
    return svg(width, height, parts)


def draw_plate(fields, color_of):
    if len(fields) < 2:
        raise ManifestError('plate needs COLOUR WxH')
    color, (width, height) = color_of(fields[0]), parse_size(fields[1])
    opt = options(fields[2:], {'radius', 'border'})
    radius = fmt(float(opt.get('radius', 0)))
    parts = [f'<rect width="{width}" height="{height}" rx="{radius}" {paint(color)}/>']
    if 'border' in opt:
        parts.append(f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="{radius}" fill="none" '
                     f'{paint(color_of(opt["border"]), "stroke")}/>')
    return svg(width, height, parts)


def draw_spinner(fields, color_of):
    if len(fields) < 2:
        raise ManifestError('spinner needs COLOUR SIZE')
    color, (size, _) = color_of(fields[0]), parse_size(fields[1])
    opt = options(fields[2:], {'track'})
    stroke = max(2.0, size / 10)
    r = (size - stroke) / 2
    c = size / 2
    parts = []
    if 'track' in opt:
        parts.append(f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(r)}" fill="none" stroke-width="{fmt(stroke)}" '
                     f'{paint(color_of(opt["track"]), "stroke")}/>')
    # Three quarters of a ring from the top, clockwise.
    parts.append(f'<path d="M{fmt(c)} {fmt(c - r)} A{fmt(r)} {fmt(r)} 0 1 1 {fmt(c - r)} {fmt(c)}" fill="none" '
                 f'stroke-width="{fmt(stroke)}" stroke-linecap="round" {paint(color, "stroke")}/>')
    return svg(size, size, parts)


def draw_scene(fields, color_of, icons):
    if len(fields) < 5:
        raise ManifestError('scene needs WxH FROM TO GLYPH COLOUR')
    (width, height), top, bottom = parse_size(fields[0]), color_of(fields[1]), color_of(fields[2])
    name, color = fields[3], color_of(fields[4])
    opt = options(fields[5:], {'badge'})
    parts = ['<defs><linearGradient id="card" x1="0" y1="0" x2="0" y2="1">'
             f'<stop offset="0" stop-color="{top[0]}" stop-opacity="{fmt(top[1])}"/>'
             f'<stop offset="1" stop-color="{bottom[0]}" stop-opacity="{fmt(bottom[1])}"/>'
             '</linearGradient></defs>',
             f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="12" fill="url(#card)" '
             f'stroke="#E3E6EB"/>']
    glyph = round(height * 0.45)
    parts.append(glyph_group(icons, name, color, (width - glyph) / 2, (height - glyph) / 2, glyph))
    if 'badge' in opt:
        badge = round(height * 0.2)
        parts.append(glyph_group(icons, f'{opt["badge"]}-circle-fill', color, 12, 12, badge))
    return svg(width, height, parts)


def draw_own(fields, own_dir):
    if len(fields) != 1:
        raise ManifestError('svg needs one FILE')
    path = os.path.join(own_dir, fields[0])
    try:
        with open(path, encoding='utf-8') as f:
            return f.read()
    except OSError:
        raise ManifestError(f'no drawing {path}')


def read_images(path, colors, icons, own_dir):
    def color_of(text):
        return parse_color(text, lambda name: colors[name] if name in colors else
                           (_ for _ in ()).throw(ManifestError(f'unknown colour "{name}"')))

    images = {}
    order = []
    for where, fields in manifest_lines(path):
        name, kind, args = fields[0], fields[1] if len(fields) > 1 else '', fields[2:]
        if name in images:
            raise ManifestError(f'{where}: image "{name}" appears twice')
        try:
            if kind == 'icon':
                drawing = draw_icon(args, color_of, icons)
            elif kind == 'plate':
                drawing = draw_plate(args, color_of)
            elif kind == 'spinner':
                drawing = draw_spinner(args, color_of)
            elif kind == 'scene':
                drawing = draw_scene(args, color_of, icons)
            elif kind == 'svg':
                drawing = draw_own(args, own_dir)
            else:
                raise ManifestError(f'unknown kind "{kind}"')
        except ManifestError as error:
            raise ManifestError(f'{where}: {error}')
        images[name] = drawing
        order.append(name)
    same = {}
    for name in order:
        same.setdefault(images[name], []).append(name)
    twins = [names for names in same.values() if len(names) > 1]
    if twins:
        raise ManifestError('images with the same drawing: ' + '; '.join(', '.join(n) for n in twins))
    return order, images


# ---- output ----------------------------------------------------------------------------------------------------

def write_if_changed(path, content):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(content)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--colors', required=True)
    parser.add_argument('--images', required=True)
    parser.add_argument('--own', required=True)
    parser.add_argument('--icons', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    try:
        color_order, colors = read_colors(args.colors)
        idents = {}
        for name in color_order:
            ident = identifier(name)
            if ident in idents:
                raise ManifestError(f'colours "{name}" and "{idents[ident]}" give the same C++ name')
            idents[ident] = name
        image_order, images = read_images(args.images, colors, IconSet(args.icons), args.own)
    except ManifestError as error:
        print(f'generate_assets: {error}', file=sys.stderr)
        return 1

    catalogue = os.path.join(args.out, 'catalogue')
    os.makedirs(os.path.join(catalogue, 'images'), exist_ok=True)
    write_if_changed(os.path.join(catalogue, 'colors.txt'),
                     ''.join(f'{name} {argb(colors[name])}\n' for name in color_order))
    for name in image_order:
        write_if_changed(os.path.join(catalogue, 'images', name + '.svg'), images[name])
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/velkor/assets">',
           '<file alias="colors.txt">catalogue/colors.txt</file>']
    qrc += [f'<file alias="images/{n}.svg">catalogue/images/{n}.svg</file>' for n in image_order]
    qrc += ['</qresource>', '</RCC>', '']
    write_if_changed(os.path.join(args.out, 'assets.qrc'), '\n'.join(qrc))

    header = ['#pragma once', '', '// Generated from Assets/colors.txt; edit the list, not this file.', '',
              '#include "Resources/ColorAsset.h"', '',
              '// One constant per named colour; the C++ name is the asset name with "-" written "_".',
              'namespace Colors {']
    header += [f'extern const ColorAsset {identifier(n)};' for n in color_order]
    header += ['} // namespace Colors', '']
    write_if_changed(os.path.join(args.out, 'ColorAssets.h'), '\n'.join(header))

    source = ['// Generated from Assets/colors.txt and Assets/images.txt; edit the lists, not this file.', '',
              '#include "Resources/AssetCatalogIndex.h"', '#include "Resources/ColorAssets.h"', '',
              'namespace Colors {']
    source += [f'constinit const ColorAsset {identifier(n)}{{{cpp_string(n)}}};' for n in color_order]
    source += ['} // namespace Colors', '', 'namespace {', '',
               f'const ColorAsset* const kColors[{len(color_order)}] = {{']
    source += [f'    &Colors::{identifier(n)},' for n in color_order]
    source += ['};', '', f'const std::string_view kImageNames[{len(image_order)}] = {{']
    source += [f'    {cpp_string(n)},' for n in image_order]
    source += ['};', '', '} // namespace', '',
               'std::span<const ColorAsset* const> allColorAssets() { return kColors; }', '',
               'std::span<const std::string_view> allAssetImageNames() { return kImageNames; }', '']
    write_if_changed(os.path.join(args.out, 'AssetCatalogIndex.cpp'), '\n'.join(source))
    return 0


if __name__ == '__main__':
    sys.exit(main())
