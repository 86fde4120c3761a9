/* The tag editor of the tag wizard's page: turns a text area into a row of tags with an input for new ones.
   Options: initialTags (texts), placeholder, beforeTagSave(field, editor, tags, tag, val) and
   beforeTagDelete(field, editor, tags, val); a callback that answers false keeps the tag list as it was. */
(function ($) {
    'use strict';
    $.fn.tagEditor = function (options) {
        var o = $.extend({
            initialTags: [],
            placeholder: '',
            delimiter: ',;',
            beforeTagSave: function () {},
            beforeTagDelete: function () {}
        }, options);
        return this.each(function () {
            var field = $(this), tags = [];
            var editor = $('<ul class="tag-editor"></ul>').insertAfter(field);
            var input = $('<input type="text" class="tag-editor-input" autocomplete="off">');
            var newItem = $('<li class="tag-editor-new"></li>').append(input).appendTo(editor);
            field.hide();

            function sync() {
                field.val(tags.join(','));
                input.attr('placeholder', tags.length ? '' : o.placeholder);
            }
            function chip(val) {
                var item = $('<li class="tag-editor-tag"></li>').data('tag', val);
                item.append($('<span class="tag-editor-text"></span>').text(val));
                item.append($('<span class="tag-editor-delete" title="Delete">\u00d7</span>'));
                item.insertBefore(newItem);
            }
            function save(val) {
                val = $.trim(val);
                if (!val || $.inArray(val, tags) >= 0)
                    return;
                if (o.beforeTagSave(field, editor, tags.slice(), '', val) === false)
                    return;
                tags.push(val);
                chip(val);
                sync();
            }
            function remove(item) {
                var val = item.data('tag');
                if (o.beforeTagDelete(field, editor, tags.slice(), val) === false)
                    return;
                tags.splice($.inArray(val, tags), 1);
                item.remove();
                sync();
            }

            $.each(o.initialTags, function (i, val) {
                val = $.trim(String(val));
                if (val && $.inArray(val, tags) < 0) {
                    tags.push(val);
                    chip(val);
                }
            });
            sync();

            input.on('keydown', function (e) {
                var key = e.which || e.keyCode;
                if (key === 13) {
                    e.preventDefault();
                    save(input.val());
                    input.val('');
                } else if (key === 8 && input.val() === '' && tags.length) {
                    e.preventDefault();
                    remove(editor.find('.tag-editor-tag').last());
                }
            });
            input.on('keypress', function (e) {
                var c = String.fromCharCode(e.which || e.keyCode);
                if (o.delimiter.indexOf(c) >= 0) {
                    e.preventDefault();
                    save(input.val());
                    input.val('');
                }
            });
            input.on('blur', function () {
                if ($.trim(input.val())) {
                    save(input.val());
                    input.val('');
                }
            });
            editor.on('click', '.tag-editor-delete', function () {
                remove($(this).closest('.tag-editor-tag'));
            });
            editor.on('click', function (e) {
                if (e.target === editor[0])
                    input.focus();
            });
        });
    };
}(jQuery));
